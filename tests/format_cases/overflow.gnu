overflow.src:500000:1: error: parser stack overflow (near x) [stack-overflow]
overflow.src:500000:1: note: the check stopped here; the rest of line 500000 and line 500001 were not checked
