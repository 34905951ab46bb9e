# Shared by the scripts: paths, the build cache and the build itself. Source it, do not run it.
HG_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The build cache is shared between checkouts of the project (CI builds a fresh clone).
export CCACHE_BASEDIR="$HG_ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
HG_JOBS="${HG_JOBS:-$(nproc)}"

# hg_build SANITIZE(ON|OFF): configures (once) and builds; sets HG_BUILD to the build folder.
hg_build() {
  local sanitize="$1"
  if [ "$sanitize" = ON ]; then
    HG_BUILD="${HG_BUILD_DIR:-$HG_ROOT/build-asan}"
  else
    HG_BUILD="${HG_BUILD_DIR:-$HG_ROOT/build}"
  fi
  if [ ! -f "$HG_BUILD/build.ninja" ]; then
    cmake -S "$HG_ROOT" -B "$HG_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHG_SANITIZE="$sanitize" >/dev/null
  fi
  cmake --build "$HG_BUILD" --parallel "$HG_JOBS"
}
