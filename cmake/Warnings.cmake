# Every target of the project gets the same warning set; CI turns them into errors.
add_compile_options(-Wall -Wextra -Wpedantic)
if(DTK_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
endif()
if(DTK_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
