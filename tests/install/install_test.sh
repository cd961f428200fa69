#!/usr/bin/env bash
# install_test.sh BUILD_DIR: installs the build into a temporary prefix and checks what a
# desktop and a package manager see of it, then plays a headless round from there.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
id=org.cupcakekitchen.CupcakeKitchen

fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log"

[ -x "$prefix/bin/cupcake-kitchen" ] || fail "no program in bin/"
[ -f "$prefix/share/cupcake-kitchen/MakeTypesConfig.plist" ] || fail "no assets in share/cupcake-kitchen/"
[ ! -e "$prefix/share/cupcake-kitchen/contact-sheet.png" ] || fail "the contact sheet is installed"
for size in 16 32 48 64 128 256 512; do
  [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no ${size}px icon"
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
metainfo=$prefix/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo"
# A software centre shows a children's game with its content rating (nothing violent, no
# purchases, no advertising, nothing shared), its pictures, releases, keywords and input.
for attribute in violence-cartoon violence-fantasy violence-realistic money-purchasing \
                 money-advertising social-info social-chat social-location; do
  grep -q "<content_attribute id=\"$attribute\">none</content_attribute>" "$metainfo" ||
    fail "the metadata does not rate $attribute as none"
done
for element in '<screenshot type="default">' '<keyword>' '<release version=' \
               '<control>touch</control>' '<control>pointing</control>'; do
  grep -q "$element" "$metainfo" || fail "the metadata has no $element"
done
# Its screenshots are the README's pictures.
for picture in $(grep -o 'screenshots/[a-z0-9-]*\.jpg' "$metainfo"); do
  [ -f "$(dirname "$0")/../../docs/$picture" ] || fail "no docs/$picture for the metadata's screenshot"
done

# The installed program finds its installed assets with no flags, from any folder.
mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" &&
  "$prefix/bin/cupcake-kitchen" --headless --autoplay --log --data-dir "$work/data" \
    --screenshots "$work/shots" > "$work/round.log" 2>&1) || { cat "$work/round.log"; fail "the round failed"; }
if grep -iE "not found|cannot" "$work/round.log"; then fail "the installed program misses files"; fi
shots=$(find "$work/shots" -name '*.png' | wc -l)
[ "$shots" -ge 20 ] || fail "the round saved only $shots screenshots"

# The .deb holds the same files under /usr.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" > "$work/cpack.log") ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(find "$work/deb" -maxdepth 1 -name '*.deb' | head -1)
[ -n "$deb" ] || fail "no .deb was made"
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/cupcake-kitchen ./usr/share/applications/$id.desktop \
         ./usr/share/metainfo/$id.metainfo.xml ./usr/share/cupcake-kitchen/MakeTypesConfig.plist; do
  grep -qF " $f" <<< "$contents" || fail "the .deb lacks $f"
done
echo "install test: passed"
