# Bundled resources: the Noto fonts (taken from the system's fonts-noto-core at configure time, so that
# text looks the same on every machine) and the icon set in tavrolinde_shared/resources/icons/ (globbed:
# dropping an SVG there adds it). Both are compiled into tavrolinde_shared as the resource "tavro_assets";
# ensureBundledResources() (tavrolinde_shared/src/tokens/bundled_assets.h) initialises it.

set(TAVRO_NOTO_DIR "/usr/share/fonts/truetype/noto" CACHE PATH "Folder of the Noto Sans font files")
set(TAVRO_BUNDLED_FONTS NotoSans-Regular.ttf NotoSans-Bold.ttf
    NotoSansBengali-Regular.ttf NotoSansBengali-Bold.ttf)

file(GLOB TAVRO_ICON_FILES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tavrolinde_shared/resources/icons/*.svg")
list(SORT TAVRO_ICON_FILES)

set(tavro_qrc "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n")
foreach(font IN LISTS TAVRO_BUNDLED_FONTS)
  if(NOT EXISTS "${TAVRO_NOTO_DIR}/${font}")
    message(FATAL_ERROR "Bundled font ${TAVRO_NOTO_DIR}/${font} is missing (install fonts-noto-core)")
  endif()
  string(APPEND tavro_qrc "  <file alias=\"fonts/${font}\">${TAVRO_NOTO_DIR}/${font}</file>\n")
endforeach()
foreach(icon IN LISTS TAVRO_ICON_FILES)
  get_filename_component(icon_name "${icon}" NAME)
  string(APPEND tavro_qrc "  <file alias=\"icons/${icon_name}\">${icon}</file>\n")
endforeach()
# The terminal's help guides (content, not code).
set(TAVRO_HELP_GUIDES "${PROJECT_SOURCE_DIR}/tavrolinde_mobile/assets/help/pos_help_guides.json")
string(APPEND tavro_qrc "  <file alias=\"assets/help/pos_help_guides.json\">${TAVRO_HELP_GUIDES}</file>\n")
# The globe's country outlines (Natural Earth 1:110m, public domain; made by scripts/make-globe-geometry).
string(APPEND tavro_qrc "  <file alias=\"assets/geo/countries-110m.json\">${PROJECT_SOURCE_DIR}/tavrolinde_mobile/assets/geo/countries-110m.json</file>\n")
string(APPEND tavro_qrc "</qresource>\n</RCC>\n")

# Written only when the list changed, so an unchanged configure does not recompile the resources.
set(tavro_qrc_path "${CMAKE_BINARY_DIR}/generated/tavro_assets.qrc")
file(CONFIGURE OUTPUT "${tavro_qrc_path}" CONTENT "${tavro_qrc}" @ONLY)

qt_add_resources(TAVRO_ASSET_SOURCES "${tavro_qrc_path}")
set_source_files_properties(${TAVRO_ASSET_SOURCES} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON
                            SKIP_PRECOMPILE_HEADERS ON SKIP_AUTOGEN ON)
target_sources(tavrolinde_shared PRIVATE ${TAVRO_ASSET_SOURCES})
