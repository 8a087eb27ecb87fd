names.src:2:19: error: Variable redeclaration. (total) [redeclared]
names.src:2:5: note: first declared here
names.src:4:11: error: Global variable already exist. (spare) [redeclared]
names.src:3:5: note: first declared here
names.src:5:41: error: Variable redeclaration. (n) [redeclared]
names.src:5:20: note: first declared here
names.src:6:10: error: Undefined variable. (SIZ) [undefined]
names.src:6:10: note: did you mean 'SIZE'?
names.src:6:16: error: Undefined variable. (totl) [undefined]
names.src:6:16: note: did you mean 'total'?
names.src:7:9: error: Undefined variable. (second) [undefined]
names.src:9:10: note: 'second' is a function defined on line 9; declare it before this use with a prototype
names.src:5:27: warning: Parameter never used. (flag) [unused-parameter]
names.src:5:41: warning: Local variable never used. (n) [unused-local]
names.src:11:10: error: Function redeclaration. (twice) [redeclared]
names.src:10:10: note: first declared here
names.src:2:19: warning: Global variable never used. (total) [unused-global]
names.src:3:5: warning: Global variable never used. (spare) [unused-global]
names.src:4:11: error: Function not defined. (spare) [undefined-function]
names.src:11:10: warning: Function never used. (twice) [unused-function]
