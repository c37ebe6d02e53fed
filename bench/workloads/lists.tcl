proc lists {} {
    set numbers {}
    for {set i 0} {$i < 100000} {incr i} {
        lappend numbers $i
    }
    set sum 0
    foreach element $numbers {
        incr sum $element
    }
    return $sum
}
puts [lists]
