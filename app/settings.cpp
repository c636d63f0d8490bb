/*
 * Reads an XML configuration into a Settings object. loadConfiguration obtains a document, loads
 * the path into it and passes the root element to applyConfiguration, which hands its direct child
 * elements to applyElement one by one; that converts their text with parseConfigInt and stores it
 * in the matching field. Fields without a matching element keep the values they had, and so does
 * the whole object when loading fails.
 */
#include "app/settings.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <new>

#include "app/texts.h"
#include "platform/xml/xml.h"

namespace arbolux {

Settings& settings() {
  static Settings values;
  return values;
}

int32_t parseConfigInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  // One above the largest int32_t, so that the smallest negative value stays reachable:
  // "-2147483649" is held at 2147483648 and gives -2147483648. Clamping after each digit also
  // keeps value * 10 well inside int64_t, however long the number is.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) return static_cast<int32_t>(-value);
  return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

namespace {

// The first rule whose name matches decides; "challenge" is accepted and
// nothing is taken from it.
void applyElement(const std::string& name, const XmlNode& element, Settings* s) {
  static const char* const kRecognised[] = {"width", "height", "fullscreen", "useshader",
                                            "challenge"};
  bool recognised = false;
  for (const char* key : kRecognised) recognised = recognised || name == key;
  if (!recognised || name == "challenge") return;
  XmlNode child = element.firstChild();
  if (!child.valid()) return;  // an empty element sets nothing
  const int32_t value = parseConfigInt(child.text());
  if (name == "width") {
    s->width = value;
  } else if (name == "height") {
    s->height = value;
  } else if (name == "fullscreen") {
    s->fullscreen = value;
  } else {
    // Just the value 1 turns the shader on; 2, or text without digits, which parses as 0, turns it
    // off.
    s->useShader = value == 1;
  }
}

}  // namespace

void applyConfiguration(const XmlNode& documentElement, Settings* settings) {
  for (XmlNode node = documentElement.firstChild(); node.valid(); node = node.nextSibling()) {
    if (node.type() == XmlNodeType::Element) applyElement(node.name(), node, settings);
  }
}

ConfigStatus loadConfiguration(const std::string& path, Settings* settings, std::string* message,
                               const XmlDocumentFactory& makeDocument) {
  std::unique_ptr<XmlDocument> document;
  try {
    document = makeDocument ? makeDocument() : std::make_unique<XmlDocument>();
  } catch (const std::bad_alloc&) {
  }
  // Null when the allocation threw or when the factory itself returned nothing; both end the same
  // way.
  if (!document) {
    *message = texts::kNoXmlInstance;
    return ConfigStatus::NoXmlInstance;
  }
  std::string reason;
  if (!document->load(path, &reason)) {
    *message = std::string(texts::kConfigurationFailed) + " " + reason;
    return ConfigStatus::LoadFailed;
  }
  applyConfiguration(document->documentElement(), settings);
  return ConfigStatus::Ok;
}

}  // namespace arbolux
