/*
 * Sorts file names into kinds and totals bytes by kind. A name's extension is looked up first, in
 * a hash map built from kTable; when that finds nothing, the execute bit or a shared library's
 * name decides, and what remains is other. bytesByKind wraps the tree in a handle and leaves the
 * walk to the template in kind_bytes.h.
 */
#include "tree/file_kind.h"

#include <string>
#include <unordered_map>

#include "tree/file_tree_handle.h"
#include "tree/kind_bytes.h"

namespace arbolux {

namespace {

struct KindExtensions {
  FileKind kind;
  const char* extensions;  // lower case, separated by spaces
};

// The one table of extensions. A name's last extension decides (so
// "x.tar.gz" is an archive by "gz").
const KindExtensions kTable[] = {
    {FileKind::archive,
     "zip tar gz tgz bz2 tbz tbz2 xz txz zst tzst lz lzma lz4 z 7z rar cab iso img deb rpm apk "
     "jar war ear dmg cpio squashfs snap whl gem crate"},
    {FileKind::image,
     "jpg jpeg jpe jfif png gif bmp tif tiff webp svg svgz ico icns heic heif avif jxl raw cr2 "
     "cr3 nef arw orf rw2 dng psd xcf kra eps ppm pgm pbm pnm tga exr hdr"},
    {FileKind::video,
     "mp4 m4v mkv avi mov qt wmv flv webm mpg mpeg m2v 3gp 3g2 ogv vob m2ts mts divx rm rmvb"},
    {FileKind::audio,
     "mp3 flac wav ogg oga opus m4a aac wma aiff aif aifc mid midi ape wv mka amr au snd"},
    {FileKind::document,
     "pdf doc docx odt ods odp odg xls xlsx ppt pptx rtf txt text md markdown rst tex epub mobi "
     "azw3 djvu csv tsv ps log pages key numbers chm"},
    {FileKind::source,
     "c h cc cpp cxx c++ hpp hh hxx h++ inl ipp py pyi rs go java kt kts scala groovy js mjs cjs "
     "ts tsx jsx rb php pl pm sh bash zsh fish lua swift m mm cs fs vb r jl hs ml mli el lisp clj "
     "erl ex exs dart sql cmake mk s asm f f90 pas d nim zig vue css scss sass less html htm xml "
     "json yaml yml toml ini cfg proto glsl hlsl fx"},
    {FileKind::executable, "exe dll so dylib a o ko lib msi com bin elf appimage"},
};

// Built on the first call and shared by later ones. emplace keeps the first entry, so an extension
// listed under two kinds would count as the earlier row's.
const std::unordered_map<std::string, FileKind>& extensionKinds() {
  static const std::unordered_map<std::string, FileKind> kinds = [] {
    std::unordered_map<std::string, FileKind> map;
    for (const KindExtensions& row : kTable) {
      std::string_view list = row.extensions;
      while (!list.empty()) {
        const size_t space = list.find(' ');
        map.emplace(std::string(list.substr(0, space)), row.kind);
        // The last word has no space after it: npos + 1 would wrap to 0 and the loop would never
        // end.
        list = space == std::string_view::npos ? std::string_view() : list.substr(space + 1);
      }
    }
    return map;
  }();
  return kinds;
}

// Changes only A to Z, whatever the locale, so the bytes of UTF-8 names stay as they are.
std::string lowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// "libz.so", "libz.so.1", "libz.so.1.2.13".
bool isSharedLibraryName(std::string_view name) {
  // Tries each ".so" in turn, since an earlier one may fail: in "a.sock.so.2" the first leaves
  // "ck.so.2", the second ".2", which passes.
  for (size_t at = name.find(".so"); at != std::string_view::npos; at = name.find(".so", at + 1)) {
    std::string_view rest = name.substr(at + 3);
    bool versions = true;
    for (char c : rest) versions = versions && ((c >= '0' && c <= '9') || c == '.');
    if (at > 0 && versions && (rest.empty() || rest[0] == '.')) return true;
  }
  return false;
}

}  // namespace

const char* fileKindName(FileKind kind) {
  // Indexed by the value of kind, so the order must stay that of FileKind.
  static const char* const kNames[kFileKinds] = {
      "Archives", "Images", "Video", "Audio", "Documents", "Source code",
      "Executables and libraries", "Others"};
  return kNames[static_cast<size_t>(kind)];
}

FileKind fileKindOf(std::string_view name, bool executable) {
  const size_t dot = name.rfind('.');
  // A leading dot alone (".bashrc") names no extension.
  if (dot != std::string_view::npos && dot > 0 && dot + 1 < name.size()) {
    const auto found = extensionKinds().find(lowerAscii(name.substr(dot + 1)));
    if (found != extensionKinds().end()) return found->second;
  }
  // Reached also when the extension is unknown: "libz.so.1" looks up "1", finds nothing and is
  // recognised here. A script "run.sh" with the execute bit has already returned as source.
  if (executable || isSharedLibraryName(name)) return FileKind::executable;
  return FileKind::other;
}

std::array<int64_t, kFileKinds> bytesByKind(const FileTree& tree, FileTree::Index root) {
  return tree_read::bytesByKind(FileTreeHandle{tree}, root);
}

}  // namespace arbolux
