# Shared by the scripts: paths, the build cache and the build itself. Source it, do not run it.
HG_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The build cache is shared between checkouts of the project (CI builds a fresh clone).
export CCACHE_BASEDIR="$HG_ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
HG_JOBS="${HG_JOBS:-$(nproc)}"

# hg_build MODE: configures (once) and builds; sets HG_BUILD to the build folder. MODE is OFF (the
# ordinary build in build/), ON (AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/)
# or TSAN (ThreadSanitizer in build-tsan/: the model library and the tests labelled parallel).
hg_build() {
  local mode="$1"
  local options=()
  case "$mode" in
    ON) HG_BUILD="${HG_BUILD_DIR:-$HG_ROOT/build-asan}"; options=(-DHG_SANITIZE=ON) ;;
    TSAN) HG_BUILD="${HG_BUILD_DIR:-$HG_ROOT/build-tsan}"; options=(-DHG_TSAN=ON) ;;
    *) HG_BUILD="${HG_BUILD_DIR:-$HG_ROOT/build}"; options=(-DHG_SANITIZE=OFF) ;;
  esac
  if [ ! -f "$HG_BUILD/build.ninja" ]; then
    cmake -S "$HG_ROOT" -B "$HG_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release "${options[@]}" >/dev/null
  fi
  cmake --build "$HG_BUILD" --parallel "$HG_JOBS"
}
