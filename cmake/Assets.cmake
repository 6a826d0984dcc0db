# The resource folder that the game reads at run time is assembled beside the
# binary in ${NW_ASSETS_OUT}: hand-authored files from assets/ plus generated
# pictures, sounds and fonts. Generators add themselves to the nw_assets target.
set(NW_ASSETS_OUT ${CMAKE_BINARY_DIR}/assets)
add_custom_target(nw_assets ALL)
