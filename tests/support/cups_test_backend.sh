#!/bin/sh
# A CUPS backend for the print tests: appends each job's bytes to the file named by its device URI
# ("tavrotest:/path/out.bin") and the job's title, one a line, to "<file>.titles".
if [ $# -eq 0 ]; then
  echo 'direct tavrotest "Unknown" "Tavrolinde test sink"'
  exit 0
fi
out="${DEVICE_URI#tavrotest:}"
printf '%s\n' "$3" >> "$out.titles"
if [ -n "$6" ]; then cat "$6" >> "$out"; else cat >> "$out"; fi
exit 0
