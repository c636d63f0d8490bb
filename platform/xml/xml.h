#pragma once
// A read-only XML document, as much DOM as the configuration needs.
#include <memory>
#include <string>

namespace arbolux {

enum class XmlNodeType { None = 0, Element = 1, Text = 3, CData = 4, Comment = 8, Other = 99 };

class XmlNode {
 public:
  XmlNode() = default;
  bool valid() const { return handle_ != nullptr; }
  XmlNodeType type() const;
  std::string name() const;
  std::string text() const;  // the node's text content
  XmlNode firstChild() const;
  XmlNode nextSibling() const;

 private:
  friend class XmlDocument;
  explicit XmlNode(void* handle) : handle_(handle) {}
  void* handle_ = nullptr;
};

class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  // false with a reason when the file is missing, unreadable or not well-formed.
  bool load(const std::string& path, std::string* error);
  XmlNode documentElement() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace arbolux
