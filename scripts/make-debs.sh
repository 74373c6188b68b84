#!/usr/bin/env bash
# Makes the SDK's Debian packages from a build tree configured with -DCMAKE_INSTALL_PREFIX=/usr
# whose installable targets are built (cmake --build <build> --target kiro_installables):
#   libkiro2       the shared libraries (SONAME .so.2), shlibs file, ldconfig trigger
#   libkiro-dev    headers, library name links, CMake package, kiro.pc
#   kiro-tools     locator_tool and its manual page
#   kiro-fakes     the fake controllers, their scenarios and manual pages (no OpenCV)
#   <package>-dbgsym  the debug symbols split out of the stripped binaries of libkiro2, kiro-tools and
#                  kiro-fakes
# Depends come from dpkg-shlibdeps; the control data from cmake/deb/control and the Debian revision
# from cmake/deb/changelog (its upstream version must be the project's).
#
#   scripts/make-debs.sh <build dir> <output dir>
#
# Writes only the .deb files into <output dir>; non-zero on failure.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 <build dir> <output dir>" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
fail() { echo "make-debs: $*" >&2; exit 1; }

cache="$build/CMakeCache.txt"
[ -f "$cache" ] || fail "$build is not a CMake build tree"
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$cache")
[ "$prefix" = /usr ] || fail "the build's install prefix is '$prefix', packages need /usr"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cache")
changelog="$root/cmake/deb/changelog"
debversion=$(dpkg-parsechangelog -l "$changelog" -S Version)
[ "${debversion%-*}" = "$version" ] \
  || fail "cmake/deb/changelog's latest entry is $debversion, the project is $version: add an entry"

work=$(mktemp -d "${TMPDIR:-/tmp}/kiro-debs.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
# The layout dpkg-shlibdeps and dpkg-gencontrol work in: debian/control, debian/changelog and one
# tree per package under debian/<package>.
mkdir debian
cp "$root/cmake/deb/control" debian/control
cp "$changelog" debian/changelog
# The changelog's date makes the packages reproducible (timestamps, gzip headers).
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l debian/changelog -S Timestamp)
export SOURCE_DATE_EPOCH

packages=(libkiro2 libkiro-dev kiro-tools kiro-fakes)
# The packages holding binaries, which get Depends from them and a -dbgsym package.
binary_packages=(libkiro2 kiro-tools kiro-fakes)
declare -A component=([libkiro2]=Runtime [libkiro-dev]=Development [kiro-tools]=Tools [kiro-fakes]=Fakes)
for pkg in "${packages[@]}"; do
  tree="debian/$pkg"
  mkdir -p "$tree/DEBIAN"
  DESTDIR="$work/$tree" cmake --install "$build" --component "${component[$pkg]}" >/dev/null
  [ -n "$(find "$tree" -mindepth 1 -not -path "$tree/DEBIAN*" -type f | head -n 1)" ] \
    || fail "the build installs nothing for $pkg (component ${component[$pkg]}): build kiro_installables"
  doc="$tree/usr/share/doc/$pkg"
  mkdir -p "$doc"
  cp "$root/cmake/deb/copyright" "$doc/copyright"
  gzip -9n <debian/changelog >"$doc/changelog.Debian.gz"
  # Lintian overrides: cmake/deb/lintian-overrides for every package, <package>.lintian-overrides
  # for one, each where it exists.
  overrides=()
  for f in "$root/cmake/deb/lintian-overrides" "$root/cmake/deb/$pkg.lintian-overrides"; do
    if [ -f "$f" ]; then overrides+=("$f"); fi
  done
  if [ ${#overrides[@]} -gt 0 ]; then
    mkdir -p "$tree/usr/share/lintian/overrides"
    cat "${overrides[@]}" >"$tree/usr/share/lintian/overrides/$pkg"
  fi
done
for pkg in kiro-tools kiro-fakes; do
  if [ -d "debian/$pkg/usr/share/man" ]; then find "debian/$pkg/usr/share/man" -type f -name '*.[0-9]' -exec gzip -9n {} +; fi
done

# Strip every ELF file as Debian's tools do, keeping its debug information in <package>-dbgsym under
# /usr/lib/debug/.build-id/.
for pkg in "${binary_packages[@]}"; do
  dbg="debian/$pkg-dbgsym"
  build_ids=""
  while IFS= read -r -d '' f; do
    file -b "$f" | grep -q '^ELF' || continue
    id=$(readelf -n "$f" | sed -n 's/^ *Build ID: *//p')
    [ -n "$id" ] || fail "${f#debian/} has no build ID"
    debugfile="$dbg/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
    mkdir -p "$(dirname "$debugfile")"
    objcopy --only-keep-debug --compress-debug-sections "$f" "$debugfile"
    chmod 0644 "$debugfile"
    if file -b "$f" | grep -q 'shared object' && [[ "$f" == *.so* ]]; then
      strip --remove-section=.comment --remove-section=.note --strip-unneeded "$f"
    else
      strip --remove-section=.comment --remove-section=.note "$f"
    fi
    objcopy --add-gnu-debuglink="$debugfile" "$f"
    build_ids+=" $id"
  done < <(find "debian/$pkg" -type f -not -path "*/DEBIAN/*" -print0 | sort -z)
  echo "${build_ids# }" >"debian/$pkg.build-ids"
done

# The libraries' shlibs file (packages built on them depend on this version, as exact as the C++ ABI
# is) and the trigger that runs ldconfig once per dpkg run.
shlibs=""
for so in debian/libkiro2/usr/lib/*/lib*.so.*.*; do
  [ -f "$so" ] || fail "libkiro2 holds no shared library: is the build static (KIRO_BUILD_SHARED=OFF)?"
  soname=$(objdump -p "$so" | sed -n 's/^ *SONAME *//p')
  [[ "$soname" =~ ^(lib.+)\.so\.([0-9]+)$ ]] || fail "$(basename "$so") has SONAME '$soname'"
  shlibs+="${BASH_REMATCH[1]} ${BASH_REMATCH[2]} libkiro2 (= $debversion)"$'\n'
done
printf '%s' "$shlibs" >debian/libkiro2/DEBIAN/shlibs
echo "activate-noawait ldconfig" >debian/libkiro2/DEBIAN/triggers

# Depends of the binaries' packages, read from the binaries. The tools' and the fakes' dependency on
# libkiro2 comes from its shlibs file above: dpkg-shlibdeps finds the library in debian/libkiro2.
for pkg in "${binary_packages[@]}"; do
  mapfile -t elves < <(find "debian/$pkg" -type f -not -path "*/DEBIAN/*" -exec sh -c 'file -b "$1" | grep -q "^ELF"' _ {} \; -print | sort)
  dpkg-shlibdeps -T"debian/$pkg.substvars" "${elves[@]}"
done
# ${misc:Depends} is filled by debhelper, which is not used here.
for pkg in "${packages[@]}"; do echo "misc:Depends=" >>"debian/$pkg.substvars"; done

build_deb() {
  local tree=$1
  find "$tree" -type d -exec chmod 0755 {} +
  find "$tree" -type f -not -path "*/DEBIAN/*" -exec chmod go-w {} +
  (cd "$tree" && find . -type f -not -path './DEBIAN/*' -printf '%P\0' | sort -z | xargs -0 -r md5sum >DEBIAN/md5sums)
  chmod 0644 "$tree"/DEBIAN/*
  dpkg-deb --root-owner-group -Zxz --build "$tree" "$out" >/dev/null
}

arch=$(dpkg --print-architecture)
rm -f "$out"/*.deb
for pkg in "${packages[@]}"; do
  dpkg-gencontrol -p"$pkg" -T"debian/$pkg.substvars" -P"debian/$pkg"
  build_deb "debian/$pkg"
done

# The dbgsym packages, as Debian's tools make them.
for pkg in "${binary_packages[@]}"; do
  dbg="debian/$pkg-dbgsym"
  mkdir -p "$dbg/DEBIAN" "$dbg/usr/share/doc"
  ln -s "$pkg" "$dbg/usr/share/doc/$pkg-dbgsym"
  multiarch=""
  [ "$pkg" = libkiro2 ] && multiarch="Multi-Arch: same"$'\n'
  cat >"$dbg/DEBIAN/control" <<CONTROL
Package: $pkg-dbgsym
Source: kiro
Version: $debversion
Auto-Built-Package: debug-symbols
Architecture: $arch
Maintainer: $(sed -n 's/^Maintainer: //p' debian/control)
Installed-Size: $(du -k -s --apparent-size "$dbg" | cut -f1)
Depends: $pkg (= $debversion)
Section: debug
Priority: optional
${multiarch}Description: debug symbols for $pkg
Build-Ids: $(cat "debian/$pkg.build-ids")
CONTROL
  build_deb "$dbg"
done
ls "$out"/*.deb
