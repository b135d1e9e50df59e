# Installing the suite as Linux software.
include(GNUInstallDirs)

# What --version says.
set_property(SOURCE ${PROJECT_SOURCE_DIR}/platform/src/command_line.cpp
  DIRECTORY ${PROJECT_SOURCE_DIR}/platform
  APPEND PROPERTY COMPILE_DEFINITIONS ORVANTA_VERSION="${PROJECT_VERSION}")
