# The layering check: the libraries below the windows link no Qt Widgets, and no source file
# includes a header from a layer above its own. The link closures can only be read here, once every
# target exists; they are written to a file that the test "layering" checks together with the
# includes (cmake/CheckLayers.cmake).

# Every library a target links, directly or through the libraries it links.
function(tovak_link_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue item)
    if(item MATCHES "^\\$<LINK_ONLY:(.+)>$")
      set(item "${CMAKE_MATCH_1}")
    endif()
    # Other generator expressions and the directory markers of target_link_libraries calls made
    # in another folder name no library of their own.
    if(item MATCHES "^\\$<" OR item MATCHES "^::@" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${item}")
    if(NOT TARGET "${item}")
      continue()
    endif()
    get_target_property(aliased "${item}" ALIASED_TARGET)
    if(aliased)
      list(APPEND queue "${aliased}")
      continue()
    endif()
    get_target_property(imported "${item}" IMPORTED)
    set(properties INTERFACE_LINK_LIBRARIES)
    if(NOT imported)
      list(APPEND properties LINK_LIBRARIES)
    endif()
    foreach(property ${properties})
      get_target_property(libraries "${item}" ${property})
      if(libraries)
        list(APPEND queue ${libraries})
      endif()
    endforeach()
  endwhile()
  set(${out} "${seen}" PARENT_SCOPE)
endfunction()

# The libraries that must stay free of widgets with the test binaries that run without them, and
# the windows' library, which must not (so that a walk that finds nothing cannot pass for a clean
# one). One line each: "free:" or "widgets:", the target, "=" and its closure.
get_property(widget_free_tests GLOBAL PROPERTY TOVAK_WIDGET_FREE_TESTS)
set(TOVAK_LAYER_LINKS "")
foreach(target tovak_platform tovak_imgutil tovak_look tovak_engine ${widget_free_tests})
  tovak_link_closure(${target} closure)
  string(APPEND TOVAK_LAYER_LINKS "free:${target}=${closure}\n")
endforeach()
tovak_link_closure(tovak_ui closure)
string(APPEND TOVAK_LAYER_LINKS "widgets:tovak_ui=${closure}\n")
file(WRITE ${CMAKE_BINARY_DIR}/layering/links.txt "${TOVAK_LAYER_LINKS}")

add_test(NAME layering
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DLINKS_FILE=${CMAKE_BINARY_DIR}/layering/links.txt
          -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
