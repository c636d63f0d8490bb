#pragma once
// The values of config.xml and the reading of that file.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace arbolux {

class XmlDocument;
class XmlNode;

struct Settings {
  int32_t width = 0;
  int32_t height = 0;
  int32_t fullscreen = 0;  // no "fullscreen" element: a window
  bool useShader = false;
};

// The process-wide settings, written only by the start-up sequence.
Settings& settings();

// A number read as C's atoi does: leading white space, an optional sign,
// digits up to the first other character; 0 when there are none. Values
// beyond 32 bits saturate.
int32_t parseConfigInt(const std::string& text);

// Applies the recognised direct children of the document element, in order.
void applyConfiguration(const XmlNode& documentElement, Settings* settings);

enum class ConfigStatus { Ok, NoXmlInstance, LoadFailed };

using XmlDocumentFactory = std::function<std::unique_ptr<XmlDocument>()>;

// Reads the file at path into settings. On failure *message is the system's
// text followed by the reason, for the log and for stderr.
ConfigStatus loadConfiguration(const std::string& path, Settings* settings, std::string* message,
                               const XmlDocumentFactory& makeDocument = {});

}  // namespace arbolux
