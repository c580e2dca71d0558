#!/usr/bin/env bash
# Runs a command against a CUPS daemon of its own: a PDF queue that is the default printer,
# reached through a socket in a scratch directory. The daemon stops when the command ends.
# The PDF printer writes its files to ~/PDF of the user (cups-pdf's own rule); the command
# finds that folder in BRINDALE_PDF_DIR. With BRINDALE_QUEUE_REJECTS set, the queue refuses jobs.
set -euo pipefail

root=$(mktemp -d /tmp/brindale-cups.XXXXXX)
cupsd_pid=
cleanup() {
  [[ -n "$cupsd_pid" ]] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT

mkdir -p "$root"/{spool,cache,state,log,run,home}
cat >"$root/cups-files.conf" <<CONF
ServerRoot $root
RequestRoot $root/spool
CacheDir $root/cache
StateDir $root/state
TempDir $root/spool
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root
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
chown -R root:lp "$root"
chmod 775 "$root"/{spool,cache,state,log}

/usr/sbin/cupsd -f -c "$root/cupsd.conf" -s "$root/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER="$root/run/cups.sock"
for _ in $(seq 50); do
  [[ -S "$CUPS_SERVER" ]] && lpstat -r >/dev/null 2>&1 && break
  sleep 0.1
done
lpadmin -p BrindalePDF -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null
lpadmin -d BrindalePDF
# With BRINDALE_QUEUE_REJECTS set, the default queue refuses every job.
[[ -n "${BRINDALE_QUEUE_REJECTS:-}" ]] && cupsreject -r "refused by the test" BrindalePDF

# Keep the user's own printer choices (~/.cups/lpoptions) out of the test.
export HOME="$root/home"
BRINDALE_PDF_DIR="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"
export BRINDALE_PDF_DIR
mkdir -p "$BRINDALE_PDF_DIR"

set +e
"$@"
status=$?
[[ $status -ne 0 ]] && tail -n 20 "$root/log/error_log" >&2
exit $status
