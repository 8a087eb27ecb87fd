overflow.src:500000:1: error: parser stack overflow (near x) [stack-overflow]
