// sum(a; b; ...): the sum of the arguments, =sum(#C0R0;#C1R0) for two cells.
// An empty or non-numeric argument counts as 0; a decimal comma is read as a point.
$sum = 0;
for ($i = 1; $i <= $paramcount; $i++) {
    $value = str_replace(',', '.', trim(${'param' . $i}, " \t\r\n\""));
    if (is_numeric($value))
        $sum += $value;
}
echo $sum;
