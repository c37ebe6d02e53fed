# 100,000 appends of one character to a string.
proc strings {} {
    set s ""
    for {set i 0} {$i < 100000} {incr i} {
        append s a
    }
    return [string length $s]
}
puts [strings]
