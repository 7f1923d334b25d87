# Writes the streaming assets from the SVG sources in assets/streaming:
#   Clips/BusRun/frame<n>.png              the mode screen's clip, n = 1 ... 12
#   LevelIntroImages/Level<n>-<k>.png      three intro cards for each level n = 1 ... 13
# Each picture is its source with its placeholders filled in, rasterised by rsvg-convert.
# Run as: cmake -DSOURCE=... -DOUTPUT=... -DRSVG=... -P make_streaming_assets.cmake
foreach(var SOURCE OUTPUT RSVG)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_streaming_assets: ${var} is not set")
  endif()
endforeach()

set(work "${OUTPUT}/.svg")
file(MAKE_DIRECTORY "${work}" "${OUTPUT}/Clips/BusRun" "${OUTPUT}/LevelIntroImages")

function(rasterise template svg png)
  configure_file("${SOURCE}/${template}" "${svg}" @ONLY)
  execute_process(COMMAND "${RSVG}" --format=png --output "${png}" "${svg}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "make_streaming_assets: rsvg-convert failed on ${svg}")
  endif()
endfunction()

# The clip: the bus crosses the picture in 12 steps while its wheels turn.
foreach(n RANGE 1 12)
  math(EXPR BUS_X "-200 + ${n} * 42")
  math(EXPR WHEEL "${n} * 40")
  math(EXPR CLOUD_X "${n} * 2")
  rasterise(busClipFrame.svg.in "${work}/frame${n}.svg" "${OUTPUT}/Clips/BusRun/frame${n}.png")
endforeach()

# The cards: the sky moves from morning through noon to evening across the levels.
set(sky_tops "#7CC6F2;#6BBDF0;#5AB3EE;#4FAAE8;#4AA3E2;#4C9CDA;#5A95D0;#6E8CC4;#8A84B6;#A57CA6;#C27494;#D86E80;#E4706C")
set(sky_bottoms "#DDF3FF;#D4F0FF;#CBEDFF;#C6E9FB;#C4E4F6;#C8DFEE;#D2DAE4;#DED4D8;#EACDC8;#F2C5B4;#F7BEA0;#F9B68C;#FAB07C")
set(builds_a "#8FB8DE;#F2C14E;#E07A5F;#9BC53D;#8FB8DE;#F2C14E;#E07A5F;#9BC53D;#8FB8DE;#F2C14E;#E07A5F;#9BC53D;#8FB8DE")
set(builds_b "#F4F2EC;#8FB8DE;#F2C14E;#E07A5F;#9BC53D;#F4F2EC;#8FB8DE;#F2C14E;#E07A5F;#9BC53D;#F4F2EC;#8FB8DE;#F2C14E")
foreach(level RANGE 1 13)
  math(EXPR i "${level} - 1")
  list(GET sky_tops ${i} SKY_TOP)
  list(GET sky_bottoms ${i} SKY_BOTTOM)
  list(GET builds_a ${i} BUILD_A)
  list(GET builds_b ${i} BUILD_B)
  math(EXPR SUN_X "60 + ${i} * 42")
  math(EXPR BUS_X "40 + (${i} * 67) % 360")
  math(EXPR PERSON_X "330 - (${i} % 3) * 12")
  set(k 1)
  foreach(template levelCardStreet.svg.in levelCardStop.svg.in levelCardBridge.svg.in)
    rasterise(${template} "${work}/Level${level}-${k}.svg" "${OUTPUT}/LevelIntroImages/Level${level}-${k}.png")
    math(EXPR k "${k} + 1")
  endforeach()
endforeach()
file(REMOVE_RECURSE "${work}")
