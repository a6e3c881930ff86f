# Sourced by the black-box tests: finds a word that the drawn Board spells.
#
# board_word ROW...  takes the 25 Board rows of a game screen (each a blank,
# then 25 cells of six characters: letter, blank, Position) and sets `word`
# to the first two-letter Dictionary word the Board spells, and
# `first_position` / `second_position` to the Positions of its letters.
# Returns 1 when the Board spells none of them.
board_word() {
  local -A cells=()
  local row c cell letter number candidate
  local -a first second
  for row in "$@"; do
    for ((c = 0; c < 25; c++)); do
      cell=${row:1+6*c:6}
      letter=${cell:0:1}
      [[ $letter == [A-Z] ]] || continue
      number=${cell:2}
      cells[$letter]+="${number// /} "
    done
  done
  word= first_position= second_position=
  for candidate in DO RE MI FA LA SI TE DI; do
    read -r -a first <<<"${cells[${candidate:0:1}]-}"
    read -r -a second <<<"${cells[${candidate:1:1}]-}"
    ((${#first[@]} && ${#second[@]})) || continue
    word=$candidate first_position=${first[0]} second_position=${second[0]}
    return 0
  done
  return 1
}
