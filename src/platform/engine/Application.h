#pragma once
// Application facts, from settings or command-line options rather than a device.
#include <string>

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// How the device reaches the internet: not at all, through the carrier's data network, or
// through a local area network (Wi-Fi or cable).
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct Application {
  std::string persistentDataPath;  // writable per-install folder
  std::string dataPath;            // packaged data folder (read-only)
  std::string version = "1.0.0";
  std::string deviceUniqueIdentifier = "headless-device";
  std::string deviceModel = "headless";
  std::string platform = "Android";
  bool runInBackground = false;
  // A headless device reaches its servers over the local network unless told otherwise.
  NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  // Screen orientation state, as the game sets it.
  ScreenOrientation orientation = ScreenOrientation::AutoRotation;
  bool autorotateToPortrait = true;
  bool autorotateToPortraitUpsideDown = true;
  bool autorotateToLandscapeLeft = true;
  bool autorotateToLandscapeRight = true;
  // The device screen is kept from sleeping, as the game sets it.
  bool keepScreenOn = false;
  int screenWidth = 1280;
  int screenHeight = 720;
};

}  // namespace engine
