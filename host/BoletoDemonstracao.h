#pragma once

#include <QString>

// Writes the PDF of one demonstration boleto (an Itaú title of the given
// beneficiary, due in ten days) in the user's temporary folder and returns its
// path: what a host's batch boleto run does for each title.
QString GerarBoletoDemonstracao(const QString &ABeneficiario);
