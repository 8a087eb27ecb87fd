syntax.src:3:7: error: syntax error (near ;) [syntax]
syntax.src:4:17: error: syntax error (near else) [syntax]
syntax.src:5:9: error: expected '}' after ';' [syntax]
syntax.src:6:1: note: found the end of input here
syntax.src:2:1: note: to match this '{'
