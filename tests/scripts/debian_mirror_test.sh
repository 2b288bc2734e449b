#!/bin/bash
# scripts/debian-mirror.sh, on APT configurations of the test's own
# (APT_CONFIG names a Dir::Etc in a scratch folder): the Debian roots and
# chroots take this machine's own archive, from a deb822 .sources file or
# a one-line sources.list, and its proxy (Acquire::http::Proxy) as
# http_proxy; QUILLANE_DEBIAN_MIRROR and http_proxy, where set, win.
# Usage: debian_mirror_test.sh SOURCE
set -euo pipefail
source=$1
command -v apt-config >/dev/null || { echo "skipped: no apt-config here"; exit 77; }
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$release" ] || { echo "skipped: /etc/os-release names no release"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quillane-debian-mirror-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0

# name | file (in etc/apt) | its lines (\n between) | proxy of APT | QUILLANE_DEBIAN_MIRROR | http_proxy | mirror | proxy
while IFS='|' read -r name file lines apt_proxy mirror_var proxy_var want_mirror want_proxy; do
    etc=$work/$name/etc/apt
    mkdir -p "$etc/sources.list.d"
    [ -z "$file" ] || printf "${lines//@R@/$release}\n" >"$etc/$file"
    {
        echo "Dir::Etc \"$etc/\";"
        [ -z "$apt_proxy" ] || echo "Acquire::http::Proxy \"$apt_proxy\";"
    } >"$work/$name/apt.conf"
    got=$(env -i PATH="$PATH" APT_CONFIG="$work/$name/apt.conf" ${mirror_var:+QUILLANE_DEBIAN_MIRROR=$mirror_var} \
        ${proxy_var:+http_proxy=$proxy_var} bash -euo pipefail -c \
        '. "$1/scripts/debian-mirror.sh" && echo "$quillane_mirror|${http_proxy:-}"' bash "$source") \
        || { echo "FAIL: $name: debian-mirror.sh failed"; status=1; continue; }
    if [ "$got" != "$want_mirror|$want_proxy" ]; then
        echo "FAIL: $name: mirror|proxy '$got', not '$want_mirror|$want_proxy'"
        status=1
    fi
done <<'EOF_CASES'
deb822|sources.list.d/debian.sources|Types: deb\nURIs: http://mirror.example/debian/\nSuites: @R@ @R@-updates\nComponents: main\n\nTypes: deb\nURIs: http://mirror.example/debian-security\nSuites: @R@-security\nComponents: main||||http://mirror.example/debian|
deb822 security first|sources.list.d/debian.sources|Types: deb\nURIs: http://security.example/debian-security\nSuites: @R@-security\n\nTypes: deb\nURIs: http://mirror.example/debian\nSuites: @R@||||http://mirror.example/debian|
deb822 disabled|sources.list.d/debian.sources|Types: deb\nURIs: http://off.example/debian\nSuites: @R@\nEnabled: no\n\nTypes: deb\nURIs: http://on.example/debian\nSuites: @R@||||http://on.example/debian|
deb822 source packages only|sources.list.d/debian.sources|Types: deb-src\nURIs: http://src.example/debian\nSuites: @R@||||http://deb.debian.org/debian|
deb822 suites on two lines|sources.list.d/debian.sources|Types: deb\nURIs: http://folded.example/debian\nSuites: stable\n @R@\nComponents: main||||http://folded.example/debian|
one-line sources.list|sources.list|# deb http://commented.example/debian @R@ main\ndeb [arch=amd64 signed-by=/k.gpg] http://list.example/debian @R@ main\ndeb http://list.example/debian-security @R@-security main||||http://list.example/debian|
nothing configured||||||http://deb.debian.org/debian|
proxy of APT|sources.list|deb http://list.example/debian @R@ main|http://proxy.example:3128/|||http://list.example/debian|http://proxy.example:3128/
variables win|sources.list|deb http://list.example/debian @R@ main|http://proxy.example:3128/|http://override.example/debian|http://other-proxy:8080|http://override.example/debian|http://other-proxy:8080
EOF_CASES
exit "$status"
