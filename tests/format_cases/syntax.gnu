syntax.src:3:7: error: syntax error (near ;) [syntax]
syntax.src:4:17: error: syntax error (near else) [syntax]
syntax.src:6:1: error: syntax error (near end of input) [syntax]
