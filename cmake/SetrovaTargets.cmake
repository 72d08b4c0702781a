# How the program's libraries and GUI targets are declared.

# setrova_add_library(<name> <sources...>)
# A static library of the program. Headers are included by their path from the top of the tree
# ("platform/arp_probe.h"), so the top of the tree is the include folder that a library passes on to what
# links it; which folder may include which is checked by the layering test (tests/layering/).
function(setrova_add_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# The toolkit's include folders, definitions, flags and libraries as one target, linked by the GUI targets
# alone (app/, resources/, the GUI tests), so no library below the front ends can include <wx/...>.
add_library(setrova_wx INTERFACE)
target_include_directories(setrova_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(setrova_wx INTERFACE ${wxWidgets_DEFINITIONS}
                                                $<$<CONFIG:Debug>:${wxWidgets_DEFINITIONS_DEBUG}>)
target_compile_options(setrova_wx INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(setrova_wx INTERFACE ${wxWidgets_LIBRARIES})
