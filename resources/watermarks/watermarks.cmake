# The 256 x 256 pictures of the wizards' introduction pages
# (":icons/256x256/<name>.png"), rendered at build time by renderwatermark from
# drawings of the Tango icon library (Debian package tango-icon-theme) and of
# the Material Design icons laid out by contenticons.cmake (README.md here).
# Each picture is a list of layers, painted in order: x, y and side of the
# square the drawing fits in, a colour for the plain black Material drawings
# ("-" keeps the drawing's own colours), and the drawing.

set(tango /usr/share/icons/Tango/scalable)
set(material ${CMAKE_CURRENT_BINARY_DIR}/contenticons)
set(key ${material}/communication/svg/production/48px/ic_vpn_key_48px.svg)
set(star ${material}/toggle/svg/production/24px/ic_star_24px.svg)
# Three stars, one large and two small, above the right-hand corner.
set(stars
    176 0 80 "#edd400" ${star}
    146 46 36 "#fcaf3e" ${star}
    212 80 32 "#fcaf3e" ${star})

set(QUENLARK_WATERMARK_magic_wand_document_key
    0 32 200 - ${tango}/mimetypes/x-office-document.svg
    96 128 144 "#c4a000" ${key}
    ${stars})
set(QUENLARK_WATERMARK_magic_wand_folder_key
    0 32 200 - ${tango}/places/folder.svg
    96 128 144 "#c4a000" ${key}
    ${stars})
set(QUENLARK_WATERMARK_magic_wand_password_field
    0 48 224 "#555753" ${material}/image/svg/production/48px/ic_crop_16_9_48px.svg
    32 80 160 "#2e3436" ${material}/navigation/svg/production/48px/ic_more_horiz_48px.svg
    ${stars})
set(QUENLARK_WATERMARK_magic_wand_recycle
    0 32 200 - ${tango}/places/user-trash.svg
    ${stars})

add_executable(quenlark_renderwatermark watermarks/renderwatermark.cpp)
quenlark_target(quenlark_renderwatermark)
target_link_libraries(quenlark_renderwatermark PRIVATE Qt6::Gui)

set(QUENLARK_WATERMARK_FILES)
foreach(name magic_wand_document_key magic_wand_folder_key magic_wand_password_field magic_wand_recycle)
    set(layers ${QUENLARK_WATERMARK_${name}})
    set(arguments)
    set(drawings)
    while(layers)
        list(POP_FRONT layers x y side colour drawing)
        if(NOT EXISTS ${drawing})
            message(FATAL_ERROR "${drawing} is missing: install the Debian package tango-icon-theme "
                                "(scripts/install-deps.sh), or configure again to lay the Material icons out.")
        endif()
        list(APPEND arguments "${x},${y},${side},${colour},${drawing}")
        list(APPEND drawings ${drawing})
    endwhile()
    set(picture ${CMAKE_CURRENT_BINARY_DIR}/watermarks/${name}.png)
    add_custom_command(
        OUTPUT ${picture}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/watermarks
        COMMAND quenlark_renderwatermark ${picture} 256 ${arguments}
        DEPENDS quenlark_renderwatermark ${drawings} ${CMAKE_CURRENT_LIST_FILE}
        COMMENT "Rendering icons/256x256/${name}.png"
        VERBATIM)
    set_source_files_properties(${picture} PROPERTIES
        GENERATED TRUE QT_RESOURCE_ALIAS icons/256x256/${name}.png)
    list(APPEND QUENLARK_WATERMARK_FILES ${picture})
endforeach()
add_custom_target(quenlark_watermarks DEPENDS ${QUENLARK_WATERMARK_FILES})
