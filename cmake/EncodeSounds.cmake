# cmake -DOGGENC=... -DROOT=<assets>/audio -DKEEP=<dir> -P EncodeSounds.cmake
# Encodes every WAV under ROOT to Ogg Vorbis beside it and moves the WAV to the same place under
# KEEP (the tests of the synthesis read the exact samples there).
file(GLOB_RECURSE wavs RELATIVE ${ROOT} ${ROOT}/*.wav)
foreach(rel IN LISTS wavs)
  string(REGEX REPLACE "\\.wav$" ".ogg" ogg ${rel})
  execute_process(COMMAND ${OGGENC} -Q -q 4 -o ${ROOT}/${ogg} ${ROOT}/${rel} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "oggenc could not encode ${rel}")
  endif()
  get_filename_component(dir ${KEEP}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(RENAME ${ROOT}/${rel} ${KEEP}/${rel})
endforeach()
