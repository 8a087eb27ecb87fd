<stdin>:2:7: error: Character constant not closed. (line 2) [unclosed-character]
<stdin>:3:1: error: syntax error (near end of input) [syntax]
<stdin>:2:1: note: this '{' is never closed
