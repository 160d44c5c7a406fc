#!/bin/sh
# add-print-queue.sh PROGRAM [ARGS...]: adds the PDF queue LM_GONE_QUEUE to
# the run's cupsd (CUPS_SERVER; scripts/test.sh starts it) and runs PROGRAM,
# whose spooler then lists it: under Wine a program finds the printers as it
# starts. The test removes the queue again while its print dialog is open.
# Without the run's queue (LM_PRINT_QUEUE) there is no cupsd to add it to:
# the program runs as it is and its test skips.
if [ -n "$LM_PRINT_QUEUE" ] && [ -n "$LM_GONE_QUEUE" ]; then
  lpadmin -p "$LM_GONE_QUEUE" -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -E 2>/dev/null ||
    { echo "add-print-queue.sh: could not add the queue $LM_GONE_QUEUE" >&2; exit 1; }
fi
exec "$@"
