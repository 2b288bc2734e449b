# Sourced: the Debian archive and the proxy that this machine's APT uses,
# for the roots and chroots made from it (scripts/debian-root.sh,
# scripts/debian-packages.sh), so that a machine that reaches Debian through
# a mirror or a proxy of its own makes them as it installs packages.
#   QUILLANE_DEBIAN_MIRROR  the archive, where set; otherwise the first
#                           "deb" source of this release's own suite in
#                           /etc/apt/sources.list.d/*.sources (deb822) or
#                           the one-line sources.list files; otherwise
#                           http://deb.debian.org/debian
#   http_proxy              the proxy, where set; otherwise APT's own
#                           Acquire::http::Proxy, exported as http_proxy
#                           for debootstrap, mmdebstrap and the roots' apt
# Sets quillane_mirror and exports http_proxy where there is a proxy.

# The URIs of the "deb" sources whose suites include SUITE, one a line, in
# the order APT reads them: its deb822 .sources files, then its one-line
# sources.list files (where they are: apt-config, which APT_CONFIG steers).
quillane_apt_uris() { # suite
    local suite=$1 list="" parts="" file
    eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d 2>/dev/null)"
    : "${list:=/etc/apt/sources.list}" "${parts:=/etc/apt/sources.list.d/}"
    for file in "$parts"*.sources; do
        [ -f "$file" ] || continue
        # Stanzas apart by empty lines; a value may go on over lines that
        # start with white space.
        awk -v suite="$suite" '
            function flush(  n, i, uri) {
                if ((" " f["types"] " ") ~ / deb / && (" " f["suites"] " ") ~ (" " suite " ") && tolower(f["enabled"]) !~ /no/) {
                    n = split(f["uris"], uri, " ")
                    for (i = 1; i <= n; i++) print uri[i]
                }
                delete f
            }
            /^#/ { next }
            /^[ \t]*$/ { flush(); next }
            /^[ \t]/ { f[name] = f[name] " " $0; next }
            { name = tolower(substr($0, 1, index($0, ":") - 1)); f[name] = substr($0, index($0, ":") + 1) }
            END { flush() }' "$file" | tr -s ' \t' '\n\n' | { grep . || true; }
    done
    for file in "$list" "$parts"*.list; do
        [ -f "$file" ] || continue
        # deb [options] URI SUITE COMPONENT...
        sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$file" | awk -v suite="$suite" '$1 == "deb" && $3 == suite { print $2 }'
    done
}

quillane_mirror=${QUILLANE_DEBIAN_MIRROR:-}
if [ -z "$quillane_mirror" ]; then
    quillane_mirror=$(quillane_apt_uris "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" | sed -n 1p) || true
    quillane_mirror=${quillane_mirror%/}
fi
: "${quillane_mirror:=http://deb.debian.org/debian}"
if [ -z "${http_proxy:-}" ]; then
    http_proxy=$(apt-config dump --format '%v%n' Acquire::http::Proxy 2>/dev/null | head -n 1) || http_proxy=""
fi
if [ -n "${http_proxy:-}" ]; then export http_proxy; else unset http_proxy; fi
