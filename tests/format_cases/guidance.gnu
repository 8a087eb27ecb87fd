stop.src:4:15: error: expected ')' after '4' [syntax]
stop.src:4:16: note: found '{' here
stop.src:4:9: note: to match this '('
stop.src:4:37: error: syntax error (near ;) [syntax]
stop.src:4:37: note: expected end of input
stop.src:4:37: note: the check stopped here; the rest of line 4 and lines 5 to 6 were not checked
cascade.src:1:33: error: Undefined variable. (double) [undefined]
cascade.src:2:10: note: 'double' is a function defined on line 2; declare it before this use with a prototype
cascade.src:1:39: error: syntax error (near () [syntax]
cascade.src:1:39: note: 'double' is not a function known here, so '(' cannot follow it
semicolon.src:3:8: error: expected ';' after '1' [syntax]
semicolon.src:4:3: note: found 'b' here
slashes.src:1:1: error: syntax error (near /) [syntax]
slashes.src:1:1: note: TALON-- has no '//' comments: write a comment as '/* ... */'
slashes.src:1:1: note: the check stopped here; the rest of line 1 and lines 2 to 3 were not checked
forloop.src:3:3: error: Undefined variable. (for) [undefined]
forloop.src:3:7: error: syntax error (near () [syntax]
forloop.src:3:3: note: TALON-- has no 'for' loop: set the counter first and step it at the end of a 'while', as in 'i = 0; while (i < 10) { ...; i += 1; };'
forloop.src:3:29: error: syntax error (near )) [syntax]
increment.src:3:6: error: syntax error (near ;) [syntax]
increment.src:3:4: note: TALON-- has no '++': write 'i += 1' instead
bare_return.src:1:21: error: syntax error (near ;) [syntax]
bare_return.src:1:15: note: 'return' needs a value in TALON--: write 'return 0;'
block_decl.src:3:7: error: Undefined variable. (k) [undefined]
block_decl.src:3:3: note: a declaration cannot stand in a block: here 'int' is an operator applied to 'k'; declare 'k' as a global, or as a local variable between the function's ':' and its '{'
block_decl.src:4:3: error: Undefined variable. (k) [undefined]
block_decl.src:3:3: note: 'k' is written as a declaration inside a block on line 3, which declares nothing
block_decl.src:5:7: error: Undefined variable. (k) [undefined]
block_decl.src:3:3: note: 'k' is written as a declaration inside a block on line 3, which declares nothing
empty_params.src:1:12: error: syntax error (near )) [syntax]
empty_params.src:1:11: note: a function without parameters has no '()': write 'func int f:'
empty_params.src:1:12: note: the check stopped here; the rest of line 1 and line 2 were not checked
empty_args.src:2:9: error: syntax error (near )) [syntax]
empty_args.src:2:8: note: a call without arguments has no '()': write 'ready' alone
param_groups.src:1:21: error: syntax error (near int) [syntax]
param_groups.src:1:19: note: in a parameter list ';' separates groups that each begin with a type: write 'a; int', or leave this type out when it is the same
param_groups.src:1:21: note: the check stopped here; the rest of line 1 and line 2 were not checked
unclosed.src:6:5: error: expected '}' after ';' [syntax]
unclosed.src:7:1: note: found the end of input here
unclosed.src:2:1: note: to match this '{'
prototype_twice.src:1:24: error: syntax error (near f) [syntax]
prototype_twice.src:1:11: note: 'f' is already declared by a prototype on line 1
prototype_twice.src:1:24: note: the check stopped here; the rest of line 1 was not checked
control.src:2:1: error: syntax error (near <01>) [syntax]
control.src:2:1: note: expected end of input
library_case.src:1:16: error: Undefined variable. (prinf) [undefined]
library_case.src:1:16: note: did you mean 'printf'?
library_case.src:1:21: error: syntax error (near () [syntax]
library_case.src:1:21: note: 'prinf' is not a function known here, so '(' cannot follow it
