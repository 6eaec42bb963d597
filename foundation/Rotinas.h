#pragma once

#include "platform/types/DateTime.h"

#include <QString>

#include <array>
#include <cstdint>

// Utility routines shared by the bank files, the payment-modality windows, the
// matrix printouts and the fiscal-document checks. All are pure functions of
// their arguments. "Blank" is the space character only; positions count from 1.

// --- Text -------------------------------------------------------------------

QString ExtraiNumeros(const QString &Texto);
QString RemoveEspacosDireita(const QString &Texto);
QString RemoveEspacosEsquerda(const QString &Texto);
QString RemoveEspacos(const QString &Texto);
QString RepeteCaractere(QChar Caractere, int Quantidade);
QString RepeteTexto(const QString &Texto, int Quantidade);
QString GeraEspacos(int Quantidade);
// Fill up to Tamanho counting the text's length before trimming, so a text
// with surrounding blanks comes out shorter; a long text is never cut.
QString CompletaEspacosEsquerda(const QString &Texto, int Tamanho);
QString CompletaZerosEsquerda(const QString &Texto, int Tamanho);
QString SubstituiCaractere(const QString &Texto, QChar Antigo, QChar Novo);
QString RemoveTrecho(const QString &Texto, int Indice, int Quantidade);
QString RemoveAcentos(const QString &Texto);
QString RetornaMesExtenso(int Mes);

struct TDataHoraDecodificada {
    std::uint16_t Ano = 0, Mes = 0, Dia = 0, Hora = 0, Minuto = 0, Segundo = 0, Milissegundo = 0;
    bool operator==(const TDataHoraDecodificada &) const = default;
};
TDataHoraDecodificada DecodificaDataHora(DateTime DataHora);

QString FormataNumero15Digitos(const QString &Texto);
QString FormataNumero8Digitos(const QString &Texto);
// Reads a number typed with the machine's separators ("1.234,56" under the
// Brazilian format); Padrao when the text is no number.
double ConverteTextoValor(const QString &Texto, double Padrao);
// Full path of the shared library (or program) this code was linked into.
QString RetornaCaminhoModulo();

// --- Check digits -------------------------------------------------------------

// Boleto bar code (44 positions, general check digit at position 5).
bool ValidaCodigoBarras(const QString &CodigoBarras);
// Digitable line (47 digits): the three modulo-10 field digits.
bool ValidaLinhaDigitavel(const QString &Linha);
QString CalculaDigitoAgenciaConta(const QString &Numero);
QString CalculaModulo11(const QString &Numero, int PesoMaximo, bool Resto);
int CalculaDigitoVerificador(const QString &Numero, int Modulo);

// --- SHA-1 and its printable forms ---------------------------------------------

using TSHA1Digest = std::array<std::uint8_t, 20>;

// SHA-1 (FIPS 180-1) of the text, each character taken as one byte.
TSHA1Digest CalculaSHA1(const QString &Texto);
// 40 lower-case hexadecimal digits.
QString ConverteDigestHexa(const TSHA1Digest &Digest);
// Base64 bit grouping over the product's own alphabet (digits first), no padding.
QString CodificaBase64(const QString &Texto);
