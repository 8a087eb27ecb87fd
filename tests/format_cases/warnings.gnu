warning_only.src:1:5: warning: Global variable never used. (spare) [unused-global]
