#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs Korvex into a temporary folder as `cmake --install` and the Debian package do, and
# checks what lands there: the programs, the menu entry, the icon, the file types (also by
# their contents), the device rule, the manual pages, the bash completion, the AppStream
# metainfo and the package's documents; lintian checks the package.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

expected_files() {
    local prefix=$1
    printf '%s\n' \
        "$prefix/bin/korvex" \
        "$prefix/bin/korvex-cli" \
        "$prefix/lib/udev/rules.d/70-korvex-kvx2200m.rules" \
        "$prefix/share/applications/korvex.desktop" \
        "$prefix/share/bash-completion/completions/korvex-cli" \
        "$prefix/share/doc/korvex/changelog.Debian.gz" \
        "$prefix/share/doc/korvex/changelog.gz" \
        "$prefix/share/doc/korvex/copyright" \
        "$prefix/share/icons/hicolor/128x128/apps/korvex.png" \
        "$prefix/share/icons/hicolor/16x16/apps/korvex.png" \
        "$prefix/share/icons/hicolor/256x256/apps/korvex.png" \
        "$prefix/share/icons/hicolor/32x32/apps/korvex.png" \
        "$prefix/share/icons/hicolor/48x48/apps/korvex.png" \
        "$prefix/share/icons/hicolor/64x64/apps/korvex.png" \
        "$prefix/share/icons/hicolor/scalable/apps/korvex.svg" \
        "$prefix/share/man/man1/korvex-cli.1.gz" \
        "$prefix/share/man/man1/korvex.1.gz" \
        "$prefix/share/metainfo/io.github.korvex.Korvex.metainfo.xml" \
        "$prefix/share/mime/packages/korvex.xml" | sort
}

echo "== cmake --install into a DESTDIR"
DESTDIR="$work/root" cmake --install "$build" --prefix /usr/local >/dev/null
diff <(expected_files /usr/local) <(cd "$work/root" && find . -type f | sed 's|^\.||' | sort) ||
    fail "installed files differ from the expected list"

share="$work/root/usr/local/share"
desktop-file-validate "$share/applications/korvex.desktop" || fail "desktop entry refused"
grep -qx 'Exec=korvex %f' "$share/applications/korvex.desktop" || fail "desktop Exec line"
xmllint --noout "$share/mime/packages/korvex.xml" || fail "MIME file is not well-formed XML"
rule="$work/root/usr/local/lib/udev/rules.d/70-korvex-kvx2200m.rules"
# One rule, for the tty of the FIFO bridge only: no raw USB access, no other FTDI adapter.
[ "$(grep -vc '^#' "$rule")" = 1 ] || fail "udev: one rule expected"
grep -q '^SUBSYSTEM=="tty", ATTRS{idVendor}=="0403", ATTRS{idProduct}=="6001", ATTRS{product}=="\*FIFO\*", TAG+="uaccess"$' "$rule" ||
    fail "udev rule not narrowed to the bridge's tty"
"$work/root/usr/local/bin/korvex-cli" --version | grep -q '^korvex-cli: Korvex v1\.3' ||
    fail "installed korvex-cli --version"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/root/usr/local/bin/korvex" --help |
    grep -q '^Usage: korvex ' || fail "installed korvex --help without a display"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$share/metainfo/io.github.korvex.Korvex.metainfo.xml" >/dev/null ||
        fail "AppStream metainfo refused"
fi

echo "== manual pages, made from --help"
for program in korvex korvex-cli; do
    page="$share/man/man1/$program.1.gz"
    gzip -t "$page" || fail "$program.1.gz is not gzip"
    zcat "$page" | grep -q '^\.TH "\?'"${program^^}"'"\? "\?1"\? .*"\?'"$program"' 1\.3"\?' ||
        fail "$program(1) title line: $(zcat "$page" | grep '^\.TH')"
    zcat "$page" | grep -qF -- '\-\-version' || fail "$program(1) lacks the switches of --help"
    if command -v man >/dev/null; then
        warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "$program(1): $warnings"
    fi
done

echo "== bash completion"
completion() {
    # Prints the completions bash offers for the words given, the last one being completed.
    (cd "$work/files" && bash -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"; shift
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
        COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
        _korvex_cli korvex-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' \
        completion "$share/bash-completion/completions/korvex-cli" "$@")
}
mkdir -p "$work/files"
touch "$work/files/a.DTA" "$work/files/b.FFT" "$work/files/c.prf" "$work/files/d.txt"
if [ -f /usr/share/bash-completion/bash_completion ]; then
    [ "$(completion korvex-cli '')" = "analyse check-settings measure report " ] ||
        fail "commands: $(completion korvex-cli '')"
    [ "$(completion korvex-cli analyse '')" = "a.DTA " ] || fail "analyse: $(completion korvex-cli analyse '')"
    [ "$(completion korvex-cli analyse a.DTA --fft '')" = "b.FFT " ] || fail "--fft"
    [ "$(completion korvex-cli check-settings '')" = "c.prf " ] || fail "check-settings"
    [ "$(completion korvex-cli measure --filter '')" = "sinc3 sinc5 " ] || fail "--filter"
    completion korvex-cli measure --e | grep -q -- '--emulated-unit' || fail "measure switches"
fi

echo "== file types by name and by content"
update-mime-database "$share/mime" >/dev/null 2>&1 || fail "update-mime-database refused the MIME file"
printf 'DataFile:Korvex\r\nA:\r\n' >"$work/files/no-extension-data"
printf 'DataFile:Korvex_FFT\r\nA:\r\n' >"$work/files/no-extension-fft"
printf 'Korvexini\r\nA:\r\n' >"$work/files/no-extension-settings"
printf 'anything\r\n' >"$work/files/run.DTA"
check_type() {
    local file=$1 type=$2 found
    found=$(XDG_DATA_HOME="$work/none" XDG_DATA_DIRS="$share:/usr/share" \
        gio info -a standard::content-type "$work/files/$file" 2>/dev/null |
        sed -n 's/^ *standard::content-type: //p')
    [ "$found" = "$type" ] || fail "$file is $found, expected $type"
}
check_type no-extension-data application/x-korvex-data
check_type no-extension-fft application/x-korvex-fft
check_type no-extension-settings application/x-korvex-settings
check_type run.DTA application/x-korvex-data

echo "== Debian package"
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/korvex_*_amd64.deb)
case "$(basename "$deb")" in korvex_1.3-1_amd64.deb) ;; *) fail "package name $(basename "$deb")" ;; esac
diff <(expected_files /usr) <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\.||' | sort) ||
    fail "packaged files differ from the expected list"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6core6 libqt6widgets6 libqt6serialport6 qt6-qpa-plugins fonts-ipafont-gothic; do
    grep -q "$package" <<<"$depends" || fail "Depends lacks $package: $depends"
done
dpkg-deb -f "$deb" Description | awk 'length > 79 { exit 1 }' || fail "description lines over 79"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./postinst | grep -q -- '--property-match=ID_VENDOR_ID=0403' ||
    fail "postinst does not trigger the unit's tty"

echo "== lintian"
# Errors and warnings fail; the hardening tags (information) too when the build was made with
# Debian's hardening flags, as a package build is.
lintian --fail-on error,warning "$deb" || fail "lintian"
if grep -q '^KORVEX_HARDENING:BOOL=ON' "$build/CMakeCache.txt"; then
    hardening=$(lintian -I "$deb" | grep 'hardening-' || true)
    [ -z "$hardening" ] || fail "hardening: $hardening"
fi
echo "PASS"
