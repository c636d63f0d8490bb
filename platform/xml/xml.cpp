#include "platform/xml/xml.h"

#include <pugixml.hpp>

#include "base/asset_file.h"

namespace arbolux {
namespace {

pugi::xml_node nodeOf(void* handle) {
  return pugi::xml_node(static_cast<pugi::xml_node_struct*>(handle));
}

void* handleOf(pugi::xml_node node) { return node.internal_object(); }

// The text of a node as a DOM gives it: character data as it is, for other
// nodes the character data of all descendants in document order.
void appendText(pugi::xml_node node, std::string* out) {
  switch (node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi:
      *out += node.value();
      return;
    default:
      break;
  }
  struct Collector : pugi::xml_tree_walker {
    std::string* out;
    bool for_each(pugi::xml_node& n) override {
      if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) *out += n.value();
      return true;
    }
  } collector;
  collector.out = out;
  node.traverse(collector);
}

}  // namespace

XmlNodeType XmlNode::type() const {
  switch (nodeOf(handle_).type()) {
    case pugi::node_null:
      return XmlNodeType::None;
    case pugi::node_element:
      return XmlNodeType::Element;
    case pugi::node_pcdata:
      return XmlNodeType::Text;
    case pugi::node_cdata:
      return XmlNodeType::CData;
    case pugi::node_comment:
      return XmlNodeType::Comment;
    default:
      return XmlNodeType::Other;
  }
}

std::string XmlNode::name() const { return nodeOf(handle_).name(); }

std::string XmlNode::text() const {
  std::string text;
  if (handle_) appendText(nodeOf(handle_), &text);
  return text;
}

XmlNode XmlNode::firstChild() const { return XmlNode(handleOf(nodeOf(handle_).first_child())); }

XmlNode XmlNode::nextSibling() const { return XmlNode(handleOf(nodeOf(handle_).next_sibling())); }

struct XmlDocument::Impl {
  pugi::xml_document document;
};

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;

namespace {

// A well-formed document has one document element and no text beside it.
std::string structureFault(const pugi::xml_document& document) {
  int roots = 0;
  for (pugi::xml_node child : document.children()) {
    if (child.type() == pugi::node_element) ++roots;
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      return "text outside the document element";
    }
  }
  return roots == 1 ? std::string() : "not exactly one document element";
}

}  // namespace

bool XmlDocument::load(const std::string& path, std::string* error) {
  std::string contents, reason;
  impl_->document.reset();
  if (readAssetFile(path, &contents, &reason)) {
    // Comments stay in the tree, as in a DOM; white space between elements does
    // not. Parsed as a fragment so that the structure check sees stray text.
    const unsigned flags = pugi::parse_default | pugi::parse_comments | pugi::parse_fragment;
    pugi::xml_parse_result result =
        impl_->document.load_buffer(contents.data(), contents.size(), flags);
    if (!result) {
      reason = std::string(result.description()) + " at offset " + std::to_string(result.offset);
    } else {
      reason = structureFault(impl_->document);
    }
  }
  if (reason.empty()) return true;
  impl_->document.reset();
  if (error) *error = path + ": " + reason;
  return false;
}

XmlNode XmlDocument::documentElement() const {
  return XmlNode(handleOf(impl_->document.document_element()));
}

}  // namespace arbolux
