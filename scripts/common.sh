# Shared by the scripts: paths, the build cache and the build itself. Source it, do not run it.
HG_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The build cache is shared between checkouts of the project (CI builds a fresh clone).
export CCACHE_BASEDIR="$HG_ROOT"
export CCACHE_NOHASHDIR=1
# The precompiled headers need pch_defines and time_macros. A header's modification time is still
# checked: a header changed while a compile reads it (a rebase during a build, another checkout
# sharing the cache) must not file the object under the header's new contents.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
HG_JOBS="${HG_JOBS:-$(nproc)}"

# hg_install_packages PACKAGE...: installs from Debian's repositories those of the packages that
# are not installed yet; quick when all are there.
hg_install_packages() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "setup: installing ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The compilers of the fuzzing build (scripts/fuzz): Debian's clang 16 with its libFuzzer and
# sanitizer run times and the symbolizer of their reports (clang 14 cannot compile the ranges
# code against this Debian's library).
HG_FUZZ_PACKAGES=(clang-16 libclang-rt-16-dev llvm-16)
HG_FUZZ_CC=clang-16
HG_FUZZ_CXX=clang++-16

# hg_build MODE: configures (once) and builds; sets HG_BUILD to the build folder. MODE is OFF (the
# ordinary build in build/), ON (AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/),
# TSAN (ThreadSanitizer in build-tsan/: the model library and the tests labelled parallel) or
# FUZZ (the model library and the fuzz targets with clang's libFuzzer in build-fuzz/). TARGET...
# after the mode builds only those targets (and what they need) instead of everything.
hg_build() {
  local mode="$1"
  shift
  local targets=()
  local target
  for target in "$@"; do targets+=(--target "$target"); done
  local options=()
  case "$mode" in
    ON) HG_BUILD="${HG_BUILD_DIR:-$HG_ROOT/build-asan}"; options=(-DHG_SANITIZE=ON) ;;
    TSAN) HG_BUILD="${HG_BUILD_DIR:-$HG_ROOT/build-tsan}"; options=(-DHG_TSAN=ON) ;;
    FUZZ)
      HG_BUILD="${HG_BUILD_DIR:-$HG_ROOT/build-fuzz}"
      options=(-DHG_FUZZ=ON -DCMAKE_C_COMPILER="$HG_FUZZ_CC" -DCMAKE_CXX_COMPILER="$HG_FUZZ_CXX")
      ;;
    *) HG_BUILD="${HG_BUILD_DIR:-$HG_ROOT/build}"; options=(-DHG_SANITIZE=OFF) ;;
  esac
  if [ ! -f "$HG_BUILD/build.ninja" ]; then
    cmake -S "$HG_ROOT" -B "$HG_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release "${options[@]}" >/dev/null
  fi
  cmake --build "$HG_BUILD" --parallel "$HG_JOBS" "${targets[@]}"
}
