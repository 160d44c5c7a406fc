# lm_start_cups DIR [QUEUE]: starts a cupsd of our own (sourced, not run) with
# its whole configuration, spool and socket under DIR, and, when QUEUE is
# given, a PDF queue of that name made the default. Sets LM_CUPS_PID and
# LM_CUPS_SOCKET; programs reach it through CUPS_SERVER=$LM_CUPS_SOCKET. The
# caller stops it by that process id (lm_stop_cups) and removes its files
# (lm_remove_cups; the next start on DIR does it too). The PDF files land in
# LM_CUPS_PDF_DIR (the printing user's folder under /tmp/lumatra-test-pdf),
# named after the document's title: never in the user's own ~/PDF.
lm_start_cups() {
  local dir=$1 queue=${2:-}
  LM_CUPS_PID=
  command -v cupsd >/dev/null || { lm_say "cupsd is not installed"; return 1; }
  # cupsd runs the queue's filters as the user lp, who must reach the spool and
  # the queue's files: in a checkout under a private folder (a home or a
  # temporary folder of mode 0700) every job came out a blank page. The files
  # live in a folder of their own under /tmp; DIR is a link to it.
  lm_remove_cups "$dir"
  rm -rf "$dir"
  mkdir -p "$(dirname "$dir")"
  local root
  root=$(mktemp -d /tmp/lm-cups.XXXXXX)
  ln -s "$root" "$dir"
  dir=$root
  mkdir -p "$dir"/{ppd,spool/tmp,cache,state/certs,log}
  chmod 0755 "$dir" "$dir/ppd"
  chmod 0710 "$dir/spool"
  LM_CUPS_SOCKET=$dir/cups.sock
  cat > "$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
SystemGroup root
User lp
Group lp
FileDevice No
CONF
  cat > "$dir/cupsd.conf" <<CONF
Listen $LM_CUPS_SOCKET
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/stdout" 2>&1 &
  LM_CUPS_PID=$!
  local i
  for i in $(seq 1 100); do
    [[ -S $LM_CUPS_SOCKET ]] && break
    kill -0 "$LM_CUPS_PID" 2>/dev/null || { lm_say "cupsd stopped: $(tail -3 "$dir/log/"* 2>/dev/null)"; LM_CUPS_PID=; return 1; }
    sleep 0.05
  done
  [[ -S $LM_CUPS_SOCKET ]] || { lm_say "cupsd did not open its socket"; return 1; }
  if [[ -n $queue ]]; then
    # cups-pdf reads the settings of a queue whose device names it
    # (cups-pdf:/NAME) from /etc/cups/cups-pdf-NAME.conf, and only from there:
    # the machine's settings, with the files sent to a folder of the tests.
    local conf=/etc/cups/cups-pdf-$queue.conf want
    want=$(sed 's|^Out .*|Out /tmp/lumatra-test-pdf/${USER}|' /etc/cups/cups-pdf.conf)
    if [[ $(cat "$conf" 2>/dev/null) != "$want" ]] && ! printf '%s\n' "$want" > "$conf"; then
      lm_say "could not write $conf: the queue would print into the user's ~/PDF"
      lm_stop_cups
      return 1
    fi
    LM_CUPS_PDF_DIR=/tmp/lumatra-test-pdf/$(id -un)
    CUPS_SERVER=$LM_CUPS_SOCKET lpadmin -p "$queue" -v "cups-pdf:/$queue" \
      -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -E 2>/dev/null || { lm_say "could not add the queue $queue"; return 1; }
    CUPS_SERVER=$LM_CUPS_SOCKET lpadmin -d "$queue"
    # A queue whose files lp cannot read reports every job done and prints a
    # blank page under no title: refused here rather than met in a test.
    if command -v runuser >/dev/null && ! runuser -u lp -- test -r "$dir/ppd/$queue.ppd"; then
      lm_say "the user lp cannot read $dir/ppd/$queue.ppd: the queue would print blank pages"
      lm_stop_cups
      return 1
    fi
  fi
}

# lm_remove_cups DIR: removes the folder under /tmp that DIR, a stopped
# cupsd's folder, links to.
lm_remove_cups() {
  if [[ -L $1 ]]; then rm -rf "$(readlink "$1")"; fi
}

lm_stop_cups() {
  if [[ -n ${LM_CUPS_PID:-} ]]; then
    kill "$LM_CUPS_PID" 2>/dev/null || true
    wait "$LM_CUPS_PID" 2>/dev/null || true
    LM_CUPS_PID=
  fi
}
