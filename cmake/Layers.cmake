# The layers of the sources, from the ground up: platform; core; the model (world, world/bodies,
# noise/model); the calculations (noise/calculation, noise/propagation, noise/emission,
# noise/rooms, daylight, factors); the files (project, exchange); the windows. Shared by the include check
# (CheckLayers.cmake) and the link check (CheckLinks.cmake).

# The layer of a path relative to src/ (a file or an included header); -1 for a path outside
# the known folders (system and library headers).
function(layer_of path out)
  if(path MATCHES "^(app|views)/" OR path MATCHES "(^|/)ui/")
    set(layer 5)
  elseif(path MATCHES "^(project|exchange)/")
    set(layer 4)
  elseif(path MATCHES "^(noise/calculation|noise/propagation|noise/emission|noise/rooms|daylight|factors)/")
    set(layer 3)
  elseif(path MATCHES "^(world|noise/model)/")
    set(layer 2)
  elseif(path MATCHES "^core/")
    set(layer 1)
  elseif(path MATCHES "^platform/")
    set(layer 0)
  else()
    set(layer -1)
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

set(layer_names platform core model calculations files windows)
