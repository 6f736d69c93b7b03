#!/usr/bin/env bash
# Installs Korvex into a temporary folder as `cmake --install` and the Debian package do, and
# checks what lands there: the programs, the menu entry, the icon, the file types (also by
# their contents) and the device rule.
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
        "$prefix/share/icons/hicolor/128x128/apps/korvex.png" \
        "$prefix/share/icons/hicolor/16x16/apps/korvex.png" \
        "$prefix/share/icons/hicolor/256x256/apps/korvex.png" \
        "$prefix/share/icons/hicolor/32x32/apps/korvex.png" \
        "$prefix/share/icons/hicolor/48x48/apps/korvex.png" \
        "$prefix/share/icons/hicolor/64x64/apps/korvex.png" \
        "$prefix/share/icons/hicolor/scalable/apps/korvex.svg" \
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
grep -q 'TAG+="uaccess"' "$work/root/usr/local/lib/udev/rules.d/70-korvex-kvx2200m.rules" ||
    fail "udev rule without uaccess"
"$work/root/usr/local/bin/korvex-cli" --version | grep -q '^korvex-cli: Korvex v1\.1' ||
    fail "installed korvex-cli --version"

echo "== file types by name and by content"
update-mime-database "$share/mime" >/dev/null 2>&1 || fail "update-mime-database refused the MIME file"
mkdir "$work/files"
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
case "$(basename "$deb")" in korvex_1.1_amd64.deb) ;; *) fail "package name $(basename "$deb")" ;; esac
diff <(expected_files /usr) <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\.||' | sort) ||
    fail "packaged files differ from the expected list"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6core6 libqt6widgets6 libqt6serialport6 qt6-qpa-plugins fonts-ipafont-gothic; do
    grep -q "$package" <<<"$depends" || fail "Depends lacks $package: $depends"
done
echo "PASS"
