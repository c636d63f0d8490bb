#pragma once
// The program's own texts: titles, labels, message boxes and log lines. They
// are kept word for word, spelling and language included, on purpose.
namespace arbolux::texts {

inline constexpr const char* kWindowTitle = "ReviVavod - Arbolux 2006";

// The control panel.
inline constexpr const char* kLoadDirectoryButton = "Load Directory...";
inline constexpr const char* kTwoDViewButton = "2D View";
inline constexpr const char* kExitButton = "Exit...";
inline constexpr const char* kOrthoBox = "Ortho";
inline constexpr const char* kFogBox = "Fog";
inline constexpr const char* kNoTreeHeader = "Load a directory to display";
inline constexpr const char* kCancelButton = "Cancel";

// The panel while a load runs: the header, then what was read, the step
// under way and the seconds since the load began.
inline constexpr const char* kLoadingHeader = "Loading ";  // followed by the path
inline constexpr const char* kReadSoFarFormat = "%lld entries, %lld folders, %lld kB";
inline constexpr const char* kOpeningStep = "Opening the folder";
inline constexpr const char* kReadingStep = "Reading ";  // followed by the folder's name
inline constexpr const char* kSumsStep = "Summing the sizes";
inline constexpr const char* kLayoutStep = "Laying out the tree";
inline constexpr const char* kBuildStep = "Building the beams";  // before their number is known
inline constexpr const char* kBuildStepFormat = "Building the beams: %lld of %lld";
inline constexpr const char* kShowStepFormat = "Placing the beams in the view: %lld of %lld";
inline constexpr const char* kSecondsFormat = "%.1f s";
inline constexpr const char* kBackButton = "Back";
inline constexpr const char* kRescanButton = "Rescan";
inline constexpr const char* kLargestFilesTab = "Largest files";
inline constexpr const char* kLargestFoldersTab = "Largest folders";
inline constexpr const char* kColourByTypeBox = "Colour by type";
inline constexpr const char* kOpenFolderButton = "Open folder";
inline constexpr const char* kCopyPathButton = "Copy path";
inline constexpr const char* kNoOpener =
    "xdg-open is not installed: there is no file manager to open the folder in";
inline constexpr const char* kOpened = "Opened ";  // followed by the folder's path
inline constexpr const char* kOpenFailed = "The folder could not be opened: ";  // the reason
inline constexpr const char* kCopied = "Copied ";  // followed by the path
inline constexpr const char* kCopyFailed = "The path could not be copied: ";  // the reason
inline constexpr const char* kNothingToActOn = "Choose an entry of a list, or point at a beam";
// Between the loaded folder and the window title.
inline constexpr const char* kTitleSeparator = " \u2014 ";

// The folder chooser and the message boxes.
inline constexpr const char* kChooserTitle = "Select a Directory";
inline constexpr const char* kLoadFailedCaption = "Vavivedi";
inline constexpr const char* kLoadFailedHeading = "Error while reading directory!";
inline constexpr const char* kEffectErrorCaption = ".fx Compilation Error";
inline constexpr const char* kNoXmlInstance = "Unable to create XML instance!";
inline constexpr const char* kConfigurationFailed = "Loading Configuration failed!";

// Log lines.
inline constexpr const char* kLogStarting = "initialising game";
inline constexpr const char* kLogSoundStarting = "initialising FMOD";
inline constexpr const char* kLogUseShader = "USE SHADER";
inline constexpr const char* kLogNoShader = "NO SHADER";
inline constexpr const char* kLogDeviceReset = "On Reset Device in KestrelDX9 Called!";
inline constexpr const char* kLogEffectFailed = "Fehler beim Erzeugen des FadeEffektes!!!!";
inline constexpr const char* kLogFpsFormat = "FPS: %f";
inline constexpr const char* kLogLoadingDirectory = "Loading directory ";  // followed by the path
inline constexpr const char* kLogLoadFailed = "LOADING FAILED";

}  // namespace arbolux::texts
