# The resource folder that the game reads at run time is assembled beside the
# binary in ${NW_ASSETS_OUT}: hand-authored files from assets/ plus generated
# pictures, sounds and fonts. Generators add themselves to the nw_assets target.
set(NW_PREBUILT_ASSETS "" CACHE PATH "Use this built resource folder instead of building one (sanitizer builds)")
if(NW_PREBUILT_ASSETS)
  set(NW_ASSETS_OUT ${NW_PREBUILT_ASSETS})
else()
  set(NW_ASSETS_OUT ${CMAKE_BINARY_DIR}/assets)
endif()
if(NOT NW_WEB AND NOT NW_PREBUILT_ASSETS)
  # Its own command runs after every generator it depends on: the finished
  # folder is listed in its manifest (tools/manifest).
  add_custom_target(nw_assets ALL
    COMMAND nw_manifest ${NW_ASSETS_OUT}
    COMMENT "Listing the resource folder in its manifest"
    VERBATIM)
else()
  add_custom_target(nw_assets ALL)
endif()
