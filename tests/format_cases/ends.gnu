comment.src:3:1: error: Comment not closed. (line 3) [unclosed-comment]
string.src:3:7: error: String not closed. (line 3) [unclosed-string]
string.src:4:1: error: syntax error (near end of input) [syntax]
string.src:2:1: note: this '{' is never closed
character.src:2:7: error: Character constant not closed. (line 2) [unclosed-character]
character.src:3:1: error: syntax error (near end of input) [syntax]
character.src:2:1: note: this '{' is never closed
