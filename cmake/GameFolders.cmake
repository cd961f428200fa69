# The game's source folders: built into the game library, and checked for SDL
# and GL includes by CheckIncludes.cmake.
set(GAME_FOLDERS app ui screens decoration utils share platform autoplay)
