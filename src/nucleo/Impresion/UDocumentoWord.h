#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct TImagen;

/// A word-processor report built in memory and written as a .docx file (WordprocessingML in a
/// zip) by Guardar. The operations act at an insertion point, as a user typing would: text,
/// paragraphs, page breaks, tables filled cell by cell and pictures go where the point is, and
/// the character and paragraph formats set last apply to what is typed next. Texts are
/// Windows-1252; sizes are points (1/72 inch). Main thread only; one document per report.
class TDocumentoWord {
public:
    /// Word's limits on a table.
    static constexpr int kMaximoColumnas = 63;
    static constexpr int kMaximoFilas = 32767;

    /// An empty Letter page with one empty paragraph; the file is written only by Guardar.
    explicit TDocumentoWord(std::filesystem::path ANombreArchivo);
    ~TDocumentoWord();
    TDocumentoWord(const TDocumentoWord&) = delete;
    TDocumentoWord& operator=(const TDocumentoWord&) = delete;

    const std::filesystem::path& NombreArchivo() const { return FNombreArchivo; }

    /// Types Texto in the current format. A line break in it (CR LF, CR or LF) starts a new
    /// paragraph, a tab is a tab stop; other control characters are dropped.
    void EscribirTexto(const std::string& Texto);
    /// Ends the current paragraph; the new one keeps its alignment.
    void AgregarSaltoLinea();
    void AgregarSaltoPagina();

    void AlinearIzquierda();
    void Centrar();
    void AlinearDerecha();
    void Justificar();
    /// Toggles: each call turns the format on when it is off and off when it is on.
    void Negrilla();
    void Cursiva();
    void Subrayado();
    void NombreFuente(const std::string& Fuente);
    int TamanoLetra() const;
    /// Sizes below 1 become 1 and above 255 become 255.
    void SetTamanoLetra(int Tamano);

    double AnchoHoja() const { return FAnchoHoja; }
    double AltoHoja() const { return FAltoHoja; }
    double MargenDerechoHoja() const { return FMargenDerecho; }
    double MargenIzquierdoHoja() const { return FMargenIzquierdo; }
    double MargenSuperiorHoja() const { return FMargenSuperior; }
    double MargenInferiorHoja() const { return FMargenInferior; }
    void SetAnchoHoja(double Puntos);
    void SetAltoHoja(double Puntos);
    void SetMargenDerechoHoja(double Puntos);
    void SetMargenIzquierdoHoja(double Puntos);
    void SetMargenSuperiorHoja(double Puntos);
    void SetMargenInferiorHoja(double Puntos);

    /// Adds a table with lines at the insertion point, its columns sharing the writing width,
    /// and puts the point in its first cell; answers its index (0, 1, ... in order of adding).
    /// A table started inside a table is added after it. Raises TErrorProgramacion for counts
    /// outside 1..kMaximoFilas and 1..kMaximoColumnas.
    int AgregarTabla(int CuantasFilas, int CuantasColumnas);
    /// Types Texto in the current cell and moves to the next one, row after row. Writing past
    /// the last cell adds a row to the table.
    void AgregarTextoDeTabla(const std::string& Texto);
    /// Sets the width of column CualColumna (from 1) of table CualTabla. Raises
    /// TErrorProgramacion for a table or column that does not exist.
    void TamanoDeLaFilaDeTabla(int CualTabla, int CualColumna, double Tamano);
    /// Removes every line of the table.
    void QuitarLineasEnTabla(int CualTabla);
    /// Moves the insertion point to the end of the document, out of any table.
    void SalirDelaTabla();

    /// Inserts a PNG picture (held in memory, written into the file) at the insertion point.
    /// A size above 0 replaces the picture's own size (its pixels at 96 per inch) in that
    /// direction only. Raises TErrorProgramacion when Png is not a PNG image.
    void AgregarImagen(std::vector<uint8_t> Png, double AnchoImagen, double AltoImagen);
    /// The same with a picture drawn on a canvas (its pixels at 96 per inch unless a size is
    /// given).
    void AgregarImagen(const TImagen& Imagen, double AnchoImagen, double AltoImagen);
    /// Page numbers at the right of the header of every page, the first included.
    void PaginarDocumento();

    /// The .docx file's bytes. Raises TErrorFis when the archive cannot be made.
    std::vector<uint8_t> Contenido() const;
    /// Writes the document to NombreArchivo, replacing a file only when the new one is
    /// complete. Raises TErrorFis with the system's text when it cannot be written.
    void Guardar() const;

private:
    struct TModelo;

    std::filesystem::path FNombreArchivo;
    double FAnchoHoja = 612;
    double FAltoHoja = 792;
    double FMargenDerecho = 90;
    double FMargenIzquierdo = 90;
    double FMargenSuperior = 72;
    double FMargenInferior = 72;
    std::unique_ptr<TModelo> F;
};
