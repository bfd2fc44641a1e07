/*
 * Derives a help file name from a resource name by text replacement.
 */
#include "app/base/help_topic.h"

#include <algorithm>

std::string HelpTopicFromResourceName(const std::string& resourceName) {
  std::string topic = resourceName;
  std::string::size_type at = topic.find("STR_");
  if (at != std::string::npos) topic.replace(at, 4, "HIDD_");
  topic += ".HTM";
  // Only A to Z change, so the result does not depend on the locale.
  std::transform(topic.begin(), topic.end(), topic.begin(), [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return topic;
}
