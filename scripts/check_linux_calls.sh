#!/usr/bin/env bash
# Fails when game or engine code outside the platform folders that stand for
# the operating system (src/platform/device, src/platform/storage and
# src/platform/app) makes a Linux-only call: POSIX file and process calls and
# headers, /proc, X11. Those folders are what an Android build replaces; a call
# anywhere else would break that build or behave differently on a phone.
#
#   scripts/check_linux_calls.sh [SOURCE_FOLDER]   (default: src)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
sources="${1:-$root/src}"
allowed='^([^:]*/)?src/platform/(device|storage|app)/'

headers='unistd|fcntl|dirent|poll|spawn|dlfcn|pthread|signal|termios|pwd|grp|sys/[a-z_/]+|X11/[A-Za-z_/]+'
process_calls='fork|vfork|execv|execvp|execvpe|execl|execlp|execle|execve|posix_spawnp?|waitpid|popen|pclose'
other_calls='mkdtemp|mkstemp|readlink|getpid|getppid|geteuid|getuid|sysconf|getrusage|mmap|munmap|sigaction|XOpenDisplay'
# Only called as ::name( here: plain names like read( or write( are also the engine's own methods.
file_calls='system|open|close|read|write|unlink|rename|fsync|fdatasync|stat|lstat|fstat|link|symlink|mkdir|rmdir|kill|pipe|dup|dup2|chdir|getcwd|access|isatty|poll|usleep|nanosleep'
pattern="#include[[:space:]]*<($headers)\.h>|/proc/|std::system[[:space:]]*\(|\b($process_calls|$other_calls)[[:space:]]*\(|(^|[^A-Za-z0-9_>:])::($file_calls)[[:space:]]*\("

found="$(grep -rnE --include='*.cpp' --include='*.h' --include='*.hpp' --include='*.cc' "$pattern" "$sources" \
  | grep -vE "$allowed" || true)"
if [ -n "$found" ]; then
  echo "Linux-only calls outside src/platform/{device,storage,app} (move them behind an interface there):" >&2
  echo "$found" | sed "s|^$root/||" >&2
  exit 1
fi
echo "No Linux-only calls outside src/platform/{device,storage,app}."
