# Sourced by web.sh: what Qt's CMake needs to find the Debian 13 root's emscripten.
#
# Qt's CMake finds emscripten through an emsdk folder (EMSDK): the folder's
# upstream/emscripten holds emcc, its CMake toolchain file and em-config. Debian installs
# emscripten in /usr/share/emscripten, so a folder of that shape in the cache points there; the
# link is read inside the root, where it finds the root's emscripten.
emscripten_sdk() {
  local dir=$1
  if [[ ! -f $dir/sdk-ready ]]; then
    rm -rf "$dir"
    mkdir -p "$dir/upstream"
    ln -s /usr/share/emscripten "$dir/upstream/emscripten"
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$dir/.emscripten"
    touch "$dir/sdk-ready"
  fi
  export EMSDK=$dir
}
