#!/bin/sh
# add-print-queue.sh PROGRAM [ARGS...]: adds the PDF queues LM_GONE_QUEUE,
# LM_REFUSING_QUEUE and LM_OTHER_QUEUE (those set) to the run's cupsd
# (CUPS_SERVER; scripts/test.sh starts it), taking jobs, and runs PROGRAM,
# whose spooler then lists them: under Wine a program finds the printers as it
# starts. The tests remove the first while a print dialog is open, make the
# second refuse jobs and the third the default printer for a while; the
# queues still there when PROGRAM ends are removed.
# Without the run's queue (LM_PRINT_QUEUE) there is no cupsd to add them to:
# the program runs as it is and its tests skip.
if [ -n "$LM_PRINT_QUEUE" ]; then
  for queue in $LM_GONE_QUEUE $LM_REFUSING_QUEUE $LM_OTHER_QUEUE; do
    # The run's queue's device: cups-pdf then writes their files where it
    # writes the run's (its settings are named after the device).
    lpadmin -p "$queue" -v "cups-pdf:/$LM_PRINT_QUEUE" -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -E 2>/dev/null ||
      { echo "add-print-queue.sh: could not add the queue $queue" >&2; exit 1; }
  done
fi
"$@"
status=$?
if [ -n "$LM_PRINT_QUEUE" ]; then
  for queue in $LM_GONE_QUEUE $LM_REFUSING_QUEUE $LM_OTHER_QUEUE; do
    lpadmin -x "$queue" 2>/dev/null
  done
fi
exit $status
