#!/usr/bin/env bash
# Runs a command against a CUPS daemon of its own, reached through a socket in a scratch folder,
# with one queue as the default printer. The queue writes each job, exactly as the program sent
# it, to a file in the folder BRINDALE_PDF_DIR names; nothing reaches a real printer and nothing
# is written outside the scratch folder. The daemon and the folder go when the command ends.
# As root the daemon drops to lp as usual; as another user it runs as that user.
# With BRINDALE_QUEUE_REJECTS set, the queue refuses every job.
set -euo pipefail

root=$(mktemp -d /tmp/brindale-cups.XXXXXX)
cupsd_pid=
cleanup() {
  if [[ -n "$cupsd_pid" ]]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  rm -rf "$root"
}
trap cleanup EXIT

mkdir -p "$root"/{spool,cache,state,log,run,home,pdf}
if ((EUID == 0)); then
  user=lp group=lp system_group=root
else
  user=$(id -un) group=$(id -gn) system_group=$(id -gn)
fi
cat >"$root/cups-files.conf" <<CONF
ServerRoot $root
RequestRoot $root/spool
CacheDir $root/cache
StateDir $root/state
TempDir $root/spool
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
Printcap $root/printcap
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User $user
Group $group
SystemGroup $system_group
FileDevice Yes
CONF
cat >"$root/cupsd.conf" <<CONF
Listen $root/run/cups.sock
LogLevel info
WebInterface No
Browsing No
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
chmod 755 "$root"
if ((EUID == 0)); then
  chown -R root:lp "$root"
  chmod 775 "$root"/{spool,cache,state,log,pdf}
fi

/usr/sbin/cupsd -f -c "$root/cupsd.conf" -s "$root/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER="$root/run/cups.sock"
for _ in $(seq 100); do
  [[ -S "$CUPS_SERVER" ]] && lpstat -r >/dev/null 2>&1 && break
  kill -0 "$cupsd_pid" 2>/dev/null || { echo "cupsd did not start:" >&2; cat "$root/log/error_log" >&2; exit 1; }
  sleep 0.1
done
# A queue without a driver passes the job through untouched: the PDF the program made.
lpadmin -p BrindalePDF -E -v "file://$root/pdf/page.pdf" -P "$(dirname "$0")/file_printer.ppd" 2>/dev/null
lpadmin -d BrindalePDF
# With BRINDALE_QUEUE_REJECTS set, the default queue refuses every job.
[[ -n "${BRINDALE_QUEUE_REJECTS:-}" ]] && cupsreject -r "refused by the test" BrindalePDF

# Keep the user's own printer choices (~/.cups/lpoptions) and caches out of the test.
export HOME="$root/home"
export BRINDALE_PDF_DIR="$root/pdf"

set +e
"$@"
status=$?
[[ $status -ne 0 ]] && tail -n 20 "$root/log/error_log" >&2
exit $status
