#!/bin/sh
# Installs the Debian packages the suite needs, when they are missing.
#
#   scripts/setup.sh build     what building the programs needs (make demo, make install)
#   scripts/setup.sh test      that, and what the tests need (make test, .ci/run)
#   scripts/setup.sh phangorn  R's phangorn, the reference of bench/net_phangorn.sh
#                              (too heavy for the test set-up)
#
# Only missing packages are installed, with sudo when not run as root; when
# nothing is missing the script says nothing and changes nothing. On a system
# without Debian's package tools it lists what to install by hand.
set -eu

build_packages="g++ cmake make nlohmann-json3-dev libutf8proc-dev libgmp-dev libfmt-dev"
# procps: pgrep, with which the terminal tests find the program in a pane.
test_packages="libgtest-dev tmux procps python3 phylip iqtree mrbayes python3-dendropy libxml2-utils parallel quicktree"

case "${1:-}" in
  build) wanted=$build_packages ;;
  test) wanted="$build_packages $test_packages" ;;
  phangorn) wanted="r-cran-phangorn" ;;
  *) echo "usage: $0 build|test|phangorn" >&2; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "setup: not a Debian system; make sure these are installed: $wanted" >&2
  exit 0
fi

missing=""
for package in $wanted; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = installed ] || missing="$missing $package"
done
[ -n "$missing" ] || exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "setup: these packages are missing and sudo is not available:$missing" >&2
    exit 1
  fi
  sudo=sudo
fi
echo "setup: installing$missing"
$sudo apt-get update -qq
# Through env, since sudo would drop the variable from the environment.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
